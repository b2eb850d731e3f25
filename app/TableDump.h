#pragma once
#include <string>

// The item tables that live in code (dress-up rows, list items, default
// outfits), as one JSON document: the stand-in generator reads it to make
// one picture, material and template per name the rows refer to.
std::string DumpItemTables();
