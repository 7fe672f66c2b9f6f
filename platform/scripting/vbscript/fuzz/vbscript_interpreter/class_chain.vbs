Class Node
  Public Before
  Private Sub Class_Terminate
    Set Before = Nothing
    Set head = New Node
  End Sub
End Class
Set head = Nothing
For i = 1 To 1000
  Set n = New Node
  Set n.Before = head
  Set head = n
Next
Set head = Nothing
Set m = New Node
Set m.Before = m
m.Before.Before.Missing = 1
