object Form1: TForm1
  Left = 192
  Top = 125
  Width = 870
  Height = 640
  Caption = 'Szablony, wzorce, typy ogolne i programowanie ogolne (generyczne)'
  Color = clBtnFace
  Font.Charset = DEFAULT_CHARSET
  Font.Color = clWindowText
  Font.Height = -13
  Font.Name = 'MS Sans Serif'
  Font.Style = []
  PixelsPerInch = 120
  TextHeight = 16
  object Label1: TLabel
    Left = 192
    Top = 16
    Width = 200
    Height = 16
    Caption = 'STL: https://en.cppreference.com/w/cpp/container'
  end
  object Label2: TLabel
    Left = 192
    Top = 48
    Width = 281
    Height = 16
    Caption = 'https://en.wikipedia.org/wiki/Template_(C%2B%2B)'
  end
  object Label3: TLabel
    Left = 192
    Top = 64
    Width = 336
    Height = 16
    Caption = 'https://cplusplus.com/doc/oldtutorial/templates/'
  end
  object Label4: TLabel
    Left = 192
    Top = 80
    Width = 391
    Height = 16
    Caption = 'https://en.wikipedia.org/wiki/Generic_programming (Programowanie generyczne)'
  end
  object Button1: TButton
    Left = 24
    Top = 16
    Width = 97
    Height = 25
    Caption = 'STL vector'
    TabOrder = 0
    OnClick = Button1Click
  end
  object Button2: TButton
    Left = 24
    Top = 48
    Width = 97
    Height = 25
    Caption = 'szablon klasy'
    TabOrder = 1
    OnClick = Button2Click
  end
  object Button3: TButton
    Left = 24
    Top = 80
    Width = 97
    Height = 25
    Caption = '<int,string>'
    TabOrder = 2
    OnClick = Button3Click
  end
  object Button4: TButton
    Left = 24
    Top = 112
    Width = 97
    Height = 25
    Caption = 'specjalizacje'
    TabOrder = 3
    OnClick = Button4Click
  end
  object Button6: TButton
    Left = 24
    Top = 176
    Width = 97
    Height = 25
    Caption = 'Zadanie Min'
    TabOrder = 4
    OnClick = Button6Click
  end
  object Button7: TButton
    Left = 24
    Top = 208
    Width = 97
    Height = 25
    Caption = 'Zad. complex'
    TabOrder = 5
    OnClick = Button7Click
  end
  object Button8: TButton
    Left = 24
    Top = 240
    Width = 97
    Height = 25
    Caption = 'Metaprogram'
    TabOrder = 6
    OnClick = Button9Click
  end
  object Button5: TButton
    Left = 24
    Top = 144
    Width = 97
    Height = 25
    Caption = 'Inne param.'
    TabOrder = 7
    OnClick = Button5Click
  end
end
