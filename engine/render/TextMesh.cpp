/*
 * Keeps a registry of enabled text meshes: enabling adds one, disabling or destroying removes it,
 * and All() lists them. CopyAuthored casts statically, so its source has to be a TextMesh.
 */
#include "engine/render/TextMesh.h"

#include "Registry.h"

namespace engine {

using TextRegistry = detail::Registry<TextMesh>;

void TextMesh::OnEnable() {
    TextRegistry::Add(this);
}
void TextMesh::OnDisable() {
    TextRegistry::Remove(this);
}
TextMesh::~TextMesh() {
    TextRegistry::Remove(this);
}
const std::vector<TextMesh*>& TextMesh::All() {
    return TextRegistry::List();
}

void TextMesh::CopyAuthored(const Component& source) {
    const auto& s = static_cast<const TextMesh&>(source);
    text = s.text;
    characterSize = s.characterSize;
    fontSize = s.fontSize;
    color = s.color;
    anchor = s.anchor;
}

}  // namespace engine
