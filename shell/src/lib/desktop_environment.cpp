#include "desktop_environment.h"

#include "app_config.h"

namespace tessary {

OrderedJson desktop_environment() {
  OrderedJson answer = OrderedJson::object();
  answer["target"] = config::kTarget;
  answer["apiBaseUrl"] = config::kApiOrigin;
  return answer;
}

}  // namespace tessary
