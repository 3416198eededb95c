#include "menus/MenuLanguages.h"

void AddLanguages(Form1&) {}
