#pragma once

#include <nlohmann/json.hpp>

// The sampling and safety members every Gemini request carries. Recipes and scans differ
// only in the sampling numbers; the safety thresholds are the same for both, so they are
// written in one place.
inline void addGeminiGenerationSettings(nlohmann::ordered_json &body, double temperature, int topK,
                                        int maxOutputTokens) {
  using Json = nlohmann::ordered_json;
  Json config = Json::object();
  config["temperature"] = temperature;
  config["topK"] = topK;
  config["topP"] = 1;
  config["maxOutputTokens"] = maxOutputTokens;
  config["stopSequences"] = Json::array();
  body["generationConfig"] = std::move(config);
  Json safety = Json::array();
  for (const char *category : {"HARM_CATEGORY_HARASSMENT", "HARM_CATEGORY_HATE_SPEECH",
                               "HARM_CATEGORY_SEXUALLY_EXPLICIT", "HARM_CATEGORY_DANGEROUS_CONTENT"}) {
    Json setting = Json::object();
    setting["category"] = category;
    setting["threshold"] = "BLOCK_MEDIUM_AND_ABOVE";
    safety.push_back(std::move(setting));
  }
  body["safetySettings"] = std::move(safety);
}
