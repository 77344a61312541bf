object Form1: TForm1
  Left = 192
  Colour = clBtnFace
end
