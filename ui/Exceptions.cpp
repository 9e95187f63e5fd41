/*
 * Builds the error text from its code: 5 gives "E/A-Fehler 5".
 */
#include "Exceptions.h"

namespace ui {

EInOutError::EInOutError(int errorCode) : Exception("E/A-Fehler " + std::to_string(errorCode)), errorCode_(errorCode) {}

}  // namespace ui
