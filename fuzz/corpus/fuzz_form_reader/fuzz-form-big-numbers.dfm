object Test: TFuzzForm
  Width = 99999999999
  Left = -2147483649
end
