/*
 * Single definitions of the parser's shared state blocks, declared extern in the header.
 */
#include "extra/lexer/parser_blocks.h"

namespace kel {

PflglBlock PFLGL;
Units1Block UNITS1;
NssbfiBlock NSSBFI;
OneElementRoomBlock ONEEL;
Dxl1Block DXL1;
QbsdiBlock QBSDI;
QbsdcBlock QBSDC;
QbsdlBlock QBSDL;
Qbsdl3Block QBSDL3;

}  // namespace kel
