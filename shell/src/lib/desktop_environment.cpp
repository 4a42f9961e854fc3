#include "desktop_environment.h"

#include "app_config.h"

namespace tessary {

OrderedJson desktop_environment() {
  OrderedJson answer = OrderedJson::object();
  answer["target"] = config::kTarget;
  answer["apiBaseUrl"] = config::kApiOrigin;
  // Only a build made for the update tests (a loopback manifest and a throw-away key compiled in)
  // lets the page install updates outside the production target.
  if (config::kUpdaterAllowsLoopbackHttp && config::kTarget == "local") answer["updatesUnderTest"] = true;
  return answer;
}

}  // namespace tessary
