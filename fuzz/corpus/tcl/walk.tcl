drive a 1 0
drive a 0 2
set bit 1
while {[next 4]} {
    drive d<7:0> $bit
    set bit [expr {($bit << 1) & 0xff}]
    if {$bit == 0} { set bit 1 }
}
