Sub Main
  x = 1 + 2 * 3
  If x > 5 Then host.Echo x Else host.Echo "small"
End Sub
