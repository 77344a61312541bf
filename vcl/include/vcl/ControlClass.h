#pragma once
// Control classes as the form reader knows them: the values a form description gives their
// properties (PropertyValue.h), what each class publishes (PublishedClass.h), and the registry
// of the classes a form description may create (ControlRegistry.h). The form reader creates
// controls and sets their properties from these declarations alone.

#include "vcl/ControlRegistry.h"
#include "vcl/PropertyValue.h"
#include "vcl/PublishedClass.h"
