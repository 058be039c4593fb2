// The standard streams, for the folders that know them from here.
#pragma once

#include "platform/standard_streams.h"
