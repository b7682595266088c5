#include "platform/store/BackgroundPriority.h"

#if defined(__linux__)
#include <sys/resource.h>
#include <unistd.h>
#endif

namespace esc {

void lowerThreadPriority() {
#if defined(__linux__)
  // On Linux the nice value belongs to the thread; 10 gives it a tenth of a normal thread's weight.
  setpriority(PRIO_PROCESS, static_cast<id_t>(gettid()), 10);
#endif
}

}  // namespace esc
