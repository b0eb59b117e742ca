#include "document/Doc.h"
#include "display/Window.h"
