// The system log: on this machine it is standard error, one message a line.
#pragma once

#include <cstdarg>

void NSLog(const char* format, ...) __attribute__((format(printf, 1, 2)));
void NSLogv(const char* format, va_list args);
