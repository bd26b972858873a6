/*
 * Holds the one Endpoints object, created on first use and shared by all callers.
 */
#include "device/config.h"

Config::Endpoints& Config::Settings() {
  static Endpoints endpoints;
  return endpoints;
}
