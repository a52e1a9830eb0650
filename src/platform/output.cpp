/*
 * Gathers output in one fixed buffer and passes it to SendBytes when the buffer fills or a caller
 * asks; OpenOutput must come first, as it resets the state that the others rely on.
 */
#include "platform/output.h"

#include "send_bytes.h"

#include <cstring>

Output& StandardOutput()
{
    static Output output;
    return output;
}

void OpenOutput(Output& output)
{
    output.pendingLength = 0;
    output.error = 0;
    output.cuttable = false;
    output.cut = false;
}

void WriteBytes(Output& output, const char* bytes, std::size_t length)
{
    // With 16380 bytes pending, a write of 10 sends those first.
    if (length > sizeof output.pending - output.pendingLength)
        SendOutput(output);
    while (length > 0) {
        std::size_t room = sizeof output.pending - output.pendingLength;
        std::size_t part = length < room ? length : room;
        std::memcpy(output.pending + output.pendingLength, bytes, part);
        output.pendingLength += part;
        bytes += part;
        length -= part;
        if (output.pendingLength == sizeof output.pending)
            SendOutput(output);
    }
}

void SendOutput(Output& output)
{
    if (output.pendingLength > 0 && output.error == 0 && !output.cut)
        SendBytes(output, output.pending, output.pendingLength);
    // Emptied even when nothing was sent, after an error or a cut: WriteBytes would otherwise find
    // no room and loop forever.
    output.pendingLength = 0;
}

int CloseOutput(Output& output)
{
    SendOutput(output);
    return output.error;
}
