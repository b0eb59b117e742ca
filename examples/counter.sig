#
#  Pellivar Wave example: the counter test bench from Icarus Verilog
#
#  Signal List Information File used to save signal group data.
#
.numSignalGroups  4
.signalName "/tb/clk"
.signalRow  0
.signalMode  READ
.signalType  LOGIC
.signalDir  Input
.signalRadix  Binary
.signalMnemonic  FALSE
.signalEnd
.signalName "/tb/rst"
.signalRow  1
.signalMode  READ
.signalType  LOGIC
.signalDir  Input
.signalRadix  Binary
.signalMnemonic  FALSE
.signalEnd
.signalName "/tb/q<7:0>"
.signalRow  2
.signalMode  READ
.signalType  LOGIC
.signalDir  Output
.signalRadix  Hex
.signalMnemonic  FALSE
.signalEnd
.signalName "/tb/carry"
.signalRow  3
.signalMode  READ
.signalType  LOGIC
.signalDir  Output
.signalRadix  Binary
.signalMnemonic  FALSE
.signalEnd
.timeMarker  100000 TIME NULL
