/*
 * An empty subclass of StringConvertPackege that adds only a distinct type.
 */
#pragma once
#include "framework/http/StringConvertPackege.h"

namespace NORVA {

class HttpPublicPackage : public StringConvertPackege {};

}  // namespace NORVA
