object Test: TFuzzForm
  Caption = 'It''s '#39'ours'#39 +
    ', all of it'
  PixelsPerInch = 120
  TextHeight = 16
  Width = 320
  Font.Style = [fsBold, fsItalic]
  Font.Charset = ANSI_CHARSET
  Color = clWindow
  object Note: TLabel
    Left = -8
    AutoSize = False
  end
  object Go: TButton
    Top = +4
    TabOrder = 0
    OnClick = GoClick
  end
  object Stop: TButton
    Caption = #83#116#111#112
    OnClick = StopClick
  end
end
