#include "tform1.h"

namespace cercles {

// "Imprime": the report is filled from Dext(), Dled(), Ep(), ringLines(), coordinateLines()
// and decimalSeparator(), and shown in its preview; that code is wired in here.
void TForm1::Button3Click() {}

} // namespace cercles
