/*
 * Holds the one Endpoints object, created on first use.
 */
#include "online/config.h"

Config::Endpoints& Config::Settings() {
  static Endpoints endpoints;
  return endpoints;
}
