#include "wave/Main.h"
#include "host/WaveManager.h"
#include "host/WaveManagerImpl.h"
