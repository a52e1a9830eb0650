#include "cpu_quota.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

// A control group's path, a mount point or a line of /proc: room enough on
// any system seen, and small on the count's small stack. A longer line is
// passed over.
constexpr std::size_t PathRoom = 1024;

struct Path {
    char text[PathRoom];
};

// Where a version of control groups keeps the process's group: its mount
// point, the group's path as /proc/self/cgroup names it, and the part of
// that path above the mount's root (a container's namespace may hide it).
struct GroupPlace {
    bool grouped;
    bool mounted;
    Path mountPoint;
    Path mountRoot;
    Path group;
};

// Whether the comma-separated list holds the word.
bool ListHolds(const char* list, const char* word)
{
    std::size_t length = std::strlen(word);
    for (const char* item = list; item != nullptr; item = std::strchr(item, ',')) {
        if (*item == ',')
            ++item;
        if (std::strncmp(item, word, length) == 0 && (item[length] == ',' || item[length] == '\0'))
            return true;
    }
    return false;
}

bool Copy(Path& path, const char* text)
{
    std::size_t length = std::strlen(text);
    if (length >= PathRoom)
        return false;
    std::memcpy(path.text, text, length + 1);
    return true;
}

bool Join(Path& path, const char* first, const char* second)
{
    int length = std::snprintf(path.text, PathRoom, "%s%s", first, second);
    return length >= 0 && static_cast<std::size_t>(length) < PathRoom;
}

// Calls each with every line of the file below the root, without its line
// end, but for lines too long to hold. The file is read by hand: the C
// library's streams take their buffers from the heap, and the first heap
// call of a thread that counts would make it an arena of its own.
template <typename EachLine>
void ForEachLine(const char* root, const char* name, EachLine each)
{
    Path path;
    int file = Join(path, root, name) ? open(path.text, O_RDONLY | O_CLOEXEC) : -1;
    if (file < 0)
        return;
    char line[PathRoom], part[PathRoom];
    std::size_t length = 0;
    bool whole = true;
    for (ssize_t got; (got = read(file, part, sizeof part)) > 0;) {
        for (ssize_t at = 0; at < got; ++at) {
            if (part[at] != '\n') {
                whole = whole && length + 1 < sizeof line;
                if (whole)
                    line[length++] = part[at];
                continue;
            }
            line[length] = '\0';
            if (whole)
                each(line);
            length = 0;
            whole = true;
        }
    }
    close(file);
}

// From /proc/self/cgroup, "0::PATH" for version 2 and "ID:CONTROLLERS:PATH"
// with cpu among the controllers for version 1.
void FindGroups(const char* root, GroupPlace& v2, GroupPlace& v1)
{
    ForEachLine(root, "/proc/self/cgroup", [&](char* line) {
        char* controllers = std::strchr(line, ':');
        char* group = controllers != nullptr ? std::strchr(controllers + 1, ':') : nullptr;
        if (group == nullptr)
            return;
        *controllers++ = '\0';
        *group++ = '\0';
        GroupPlace& place = std::strcmp(line, "0") == 0 && *controllers == '\0' ? v2 : v1;
        if (!place.grouped && (&place == &v2 || ListHolds(controllers, "cpu")))
            place.grouped = *group == '/' && Copy(place.group, group);
    });
}

// From /proc/self/mountinfo, "ID PARENT DEVICE ROOT MOUNTPOINT OPTIONS ...
// - TYPE SOURCE SUPEROPTIONS": the mount of each version's hierarchy.
void FindMounts(const char* root, GroupPlace& v2, GroupPlace& v1)
{
    ForEachLine(root, "/proc/self/mountinfo", [&](const char* line) {
        char mountRoot[PathRoom], mountPoint[PathRoom], type[64], superOptions[PathRoom];
        const char* rest = std::strstr(line, " - ");
        if (rest == nullptr || std::sscanf(line, "%*s %*s %*s %1023s %1023s", mountRoot, mountPoint) != 2 ||
            std::sscanf(rest, " - %63s %*s %1023s", type, superOptions) != 2)
            return;
        GroupPlace* place = std::strcmp(type, "cgroup2") == 0                                    ? &v2
                            : std::strcmp(type, "cgroup") == 0 && ListHolds(superOptions, "cpu") ? &v1
                                                                                                 : nullptr;
        if (place != nullptr && !place->mounted)
            place->mounted = Join(place->mountPoint, root, mountPoint) && Copy(place->mountRoot, mountRoot);
    });
}

// Reads up to two numbers from the file's first line, "max" as -1; returns
// how many.
int ReadNumbers(const char* folder, const char* name, long long numbers[2])
{
    int count = 0;
    bool first = true;
    ForEachLine(folder, name, [&](char* line) {
        for (char* at = line; first && count < 2;) {
            at += std::strspn(at, " ");
            if (std::strncmp(at, "max", 3) == 0) {
                numbers[count++] = -1;
                at += 3;
                continue;
            }
            char* end = at;
            long long number = std::strtoll(at, &end, 10);
            if (end == at)
                break;
            numbers[count++] = number;
            at = end;
        }
        first = false;
    });
    return count;
}

// The CPUs that the quota of the group's folder allows, 0 for no limit.
int FolderLimit(const char* folder, bool v2)
{
    long long quota[2] = {}, period[2] = {};
    if (v2) {
        if (ReadNumbers(folder, "/cpu.max", quota) != 2)
            return 0;
        period[0] = quota[1];
    } else if (ReadNumbers(folder, "/cpu.cfs_quota_us", quota) != 1 ||
               ReadNumbers(folder, "/cpu.cfs_period_us", period) != 1) {
        return 0;
    }
    if (quota[0] <= 0 || period[0] <= 0)
        return 0;
    // Rounded up without adding first: the quota may be as large as a
    // number is.
    long long cpus = quota[0] / period[0] + (quota[0] % period[0] != 0);
    return cpus > 4096 ? 4096 : static_cast<int>(cpus);
}

// The least limit from the group's folder up to the mount point.
int LeastLimitUp(const GroupPlace& place, bool v2)
{
    if (!place.grouped || !place.mounted)
        return 0;
    // The group's path below the mount's root.
    const char* below = place.group.text;
    std::size_t rootLength = std::strlen(place.mountRoot.text);
    if (std::strcmp(place.mountRoot.text, "/") != 0 && std::strncmp(below, place.mountRoot.text, rootLength) == 0)
        below += rootLength;
    Path folder;
    if (!Join(folder, place.mountPoint.text, std::strcmp(below, "/") == 0 ? "" : below))
        return 0;
    std::size_t top = std::strlen(place.mountPoint.text);
    int least = 0;
    for (;;) {
        int limit = FolderLimit(folder.text, v2);
        if (limit > 0 && (least == 0 || limit < least))
            least = limit;
        char* last = std::strrchr(folder.text, '/');
        if (last == nullptr || static_cast<std::size_t>(last - folder.text) < top)
            return least;
        *last = '\0';
    }
}

} // namespace

int CpuQuotaCpus(const char* root)
{
    GroupPlace v2{}, v1{};
    FindGroups(root, v2, v1);
    FindMounts(root, v2, v1);
    int fromV2 = LeastLimitUp(v2, true), fromV1 = LeastLimitUp(v1, false);
    if (fromV2 == 0 || (fromV1 != 0 && fromV1 < fromV2))
        return fromV1;
    return fromV2;
}
