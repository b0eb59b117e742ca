#include "SigOpsFixture.h"

#include <fstream>
#include <sstream>
