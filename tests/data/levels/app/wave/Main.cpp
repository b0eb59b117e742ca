#include "host/WaveManager.h"
#include "wave/Main.h"
#include "host/WaveManagerImpl.h"
