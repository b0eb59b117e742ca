proc burst {sig n} { for {set k 0} {$k < $n} {incr k} { drive $sig h'a [expr {[cycle] + $k}] } }
burst d<7:0> 3
puts "cycles [cycles]"
