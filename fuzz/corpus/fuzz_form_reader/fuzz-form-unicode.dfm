object Test: TFuzzForm
  Caption = 'Zad. '#321#243'd'#378' '#55357#56832
  Font.Name = 'Sans Serif'
  object Note: TLabel
    Caption = 'zażółć gęślą jaźń'
  end
  object Go: TButton
    Caption = #233
  end
  object Stop: TButton
    Caption = #1114111
  end
end
