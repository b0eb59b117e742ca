#include "EditorFixture.h"

#include <fstream>
#include <sstream>
