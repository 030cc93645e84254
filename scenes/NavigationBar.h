#pragma once
// The navigation bar's object template: a canvas over every other one, whose first child
// `navbarCanv` (the bar's fade group, fitted to the safe area) holds the three tabs along the
// bottom and the coin balance at the top right.
#include "platform/objects/Template.h"

platform::TemplateRef MakeNavigationBarTemplate();
