object Test: TFuzzForm
  object Go: TButton
    object Note: TLabel
    end
  end
end
