#pragma once

#include <cstddef>

#include "console.h"

// What each platform provides for a real terminal or console window.
bool OutputIsTerminal();
void ClearTerminal(Console& console);
void MoveTerminalCursor(Console& console, int column, int row);

// Shared by the platforms: queue bytes for the terminal, and send them.
void QueueBytes(Console& console, const char* bytes, std::size_t length);
void SendPending(Console& console);
