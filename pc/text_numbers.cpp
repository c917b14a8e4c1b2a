// Write of whole numbers and reals in the classic forms.
#include "common/numform.h"
#include "pc/crt.h"

namespace pc {

void WriteInt(int64_t v, int width) { Write(rn::FormatInt(v, width)); }

void WriteReal(double v, int width, int decimals) { Write(rn::FormatReal(v, width, decimals)); }

}  // namespace pc
