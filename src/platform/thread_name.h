#pragma once
// Names the calling thread as ps, top and /proc/PID/task/*/comm show it, so
// that the cost of each of the program's threads can be told apart.

namespace viremo {

// Up to 15 characters; a longer name is cut.
void nameThisThread(const char* name);

}  // namespace viremo
