// The owned descriptor, for the folders that know it from here.
#pragma once

#include "platform/file_handle.h"
