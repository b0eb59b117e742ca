for {set i 0} {$i < [cycles]} {incr i} {
    drive d<7:0> [expr {$i * 3}]
    if {$i % 2 == 0} { drive a [expr {$i / 2 % 2}] }
    next
}
drive d<7:0> h'f 9
drive d<7:0> b'x01z 9
