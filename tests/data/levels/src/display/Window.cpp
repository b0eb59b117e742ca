// beside the file and below: allowed
#include "Window.h"
#include "document/Doc.h"
#include <vector>
