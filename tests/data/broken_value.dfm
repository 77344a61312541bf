object Form1: TForm1
  Left = 192
  Width = 'wide'
end
