#include <QString>
#include <cstdint>
