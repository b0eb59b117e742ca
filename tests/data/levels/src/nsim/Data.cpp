#include <cstdint>
#include <QString>
