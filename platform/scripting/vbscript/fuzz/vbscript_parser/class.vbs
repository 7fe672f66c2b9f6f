Class Shape
  Private sides(3), name_
  Public Default Property Get Name(ByVal i)
    Name = name_ & i
    Exit Property
  End Property
  Public Property Let Name(i, value)
    name_ = value
  End Property
  Property Set Other(o)
  End Property
  Private Sub Class_Initialize
  End Sub
End Class
Class
Class Broken
  Property Get
  Public Default
End Class
