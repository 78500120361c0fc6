#include "platform/thread_name.h"

#include <pthread.h>

#include <string>

namespace viremo {

void nameThisThread(const char* name) {
    constexpr size_t kLongestName = 15;  // the kernel's limit, without the terminating zero
    const std::string cut = std::string(name).substr(0, kLongestName);
    pthread_setname_np(pthread_self(), cut.c_str());
}

}  // namespace viremo
