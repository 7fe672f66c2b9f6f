s = String(524288, "x")
ReDim kept(-1)
For i = 0 To 100000
  ReDim Preserve kept(i)
  kept(i) = s & i
Next
