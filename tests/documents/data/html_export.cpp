#include <iostream>
// a line comment
/* a block
   comment */
int main() {
    double x = 3.5e2 + 0x1F;
    if (x < 10 && x > 2) std::cout << "<&>" << 'c';
    return 0;	// tab before this comment
}
