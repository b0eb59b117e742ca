// All helpers of the data library.
#pragma once

#include "nsim/util/FileUtil.h"
#include "nsim/util/NumberUtil.h"
#include "nsim/util/PortFile.h"
#include "nsim/util/StringUtil.h"
#include "nsim/util/Types.h"
#include "nsim/util/Units.h"
