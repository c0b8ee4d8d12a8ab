#include "platform/ui/register_ui.h"

#include "platform/ui/widgets.h"

namespace qv {

void registerUiComponents() {
  ComponentRegistry& r = componentRegistry();
  r.add<Text>("Text");
  r.add<Image>("Image");
  r.add<Button>("Button");
}

}  // namespace qv
