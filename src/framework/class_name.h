#pragma once
// The simple name of a class ("PopupVictory" for ::PopupVictory or ui::PopupVictory): panels
// are found and loaded by it, so a panel needs no hand-written name that could drift from its
// class.
#include <string>
#include <typeinfo>

std::string SimpleClassName(const std::type_info& type);

template <class T>
const std::string& ClassNameOf() {
  static const std::string name = SimpleClassName(typeid(T));
  return name;
}
