/*
 * Reads and writes a sited string as a plain JSON string; the site is recorded on reading and left
 * out on writing.
 */
#include "game/framework/feedback/SitedString.h"

namespace eng {

void FieldCodec<game::SitedString>::Read(const Json& value, game::SitedString& out, ReadContext& ctx) {
  // The context may already hold errors from other fields, so success means the count did not
  // grow.
  const std::size_t errors = ctx.ErrorCount();
  FieldCodec<std::string>::Read(value, out.value, ctx);
  if (ctx.ErrorCount() == errors) out.site = ctx.File() + ": " + ctx.Pointer();
}

void FieldCodec<game::SitedString>::Write(const game::SitedString& value, Json& out, WriteContext& ctx) {
  FieldCodec<std::string>::Write(value.value, out, ctx);
}

}  // namespace eng
