For i = 1 To 3
  s = s & Chr(64 + i)
Next
host.Echo s
On Error Resume Next
x = 1 / 0
host.Echo Err.Number
