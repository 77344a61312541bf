object Form1: TForm1
  Caption = 'Szablony'
  object Button1: TButton
    Caption = 'STL vector'
    OnClick = Button9Click
  end
end
